// Live changes of the signed-in user's records, from every window and device: one stream for the
// session, and subscriptions by record kind.
export { CHANGE_KINDS, type ChangeEvent, type ChangeKind, type ChangeOp, type RecordChange } from './changeEvent';
export { subscribeChanges } from './changeHub';
export { useChanges } from './useChanges';
