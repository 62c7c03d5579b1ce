// The user's deleted records: listed, restored, removed for good.
export { TRASH_KINDS, type DeletedRecord, type TrashItem, type TrashKind } from './trashRecords';
export { trashService } from './trashService';
