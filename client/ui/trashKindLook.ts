// How each kind of deleted record is named and drawn wherever the trash shows it.
import type { TrashKind } from '../core/trash';

export const TRASH_KIND_LOOK: Record<TrashKind, { word: string; icon: string }> = {
  task: { word: 'Task', icon: 'task_alt' },
  note: { word: 'Note', icon: 'description' },
  document: { word: 'Document', icon: 'article' },
  collection: { word: 'Collection', icon: 'folder' },
  column: { word: 'Column', icon: 'view_column' },
  conversation: { word: 'Conversation', icon: 'chat' },
};
