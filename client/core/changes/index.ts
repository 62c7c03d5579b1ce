// Live changes of the signed-in user's records, from every window and device: one stream for the
// session, subscriptions by record kind, and the reload a listing makes when its records change.
export { CHANGE_KINDS, type ChangeEvent, type ChangeKind, type ChangeOp, type RecordChange } from './changeEvent';
export { subscribeChanges } from './changeHub';
export { useChanges } from './useChanges';
export { isHeld } from './heldChange';
export { RELOAD_DELAY_MS, useChangeReload, type ChangeReloadOptions } from './useChangeReload';
