// The assistant's structured result cards, for every screen that shows them.
export { ResultCardView, type ResultCardActions } from './ResultCardView';
export { SubtaskListCard } from './SubtaskListCard';
export { ActionItemsCard } from './ActionItemsCard';
export {
  recordsOf,
  type ActionItem,
  type SubtaskSuggestion,
  type TaskResult,
  type NoteResult,
  type DocumentResult,
} from './cardRecords';
