// Picks the card for a "ui" event by its name and hands it the actions that fit it.
import type { ActionItem, SubtaskSuggestion } from './cardRecords';
import { ActionItemsCard } from './ActionItemsCard';
import { DocumentResultsCard } from './DocumentResultsCard';
import { NameChipsCard } from './NameChipsCard';
import { NoteListCard } from './NoteListCard';
import { RawDataCard } from './RawDataCard';
import { SubtaskListCard } from './SubtaskListCard';
import { TaskListCard } from './TaskListCard';

export type ResultCardActions = {
  onOpenTask?: (id: string) => void;
  onOpenNote?: (id: string) => void;
  onCreateTasks?: (items: ActionItem[]) => void;
  onCreateAllSubtasks?: (subtasks: SubtaskSuggestion[]) => void;
  onCreateSubtask?: (subtask: SubtaskSuggestion) => void;
};

type ResultCardViewProps = ResultCardActions & { component: string; data: unknown };

export function ResultCardView({ component, data, ...actions }: ResultCardViewProps) {
  switch (component) {
    case 'task_list':
      return <TaskListCard data={data} onOpenTask={actions.onOpenTask} />;
    case 'note_list':
      return <NoteListCard data={data} onOpenNote={actions.onOpenNote} />;
    case 'knowledge_results':
      return <DocumentResultsCard data={data} />;
    case 'action_items':
      return <ActionItemsCard data={data} onCreateTasks={actions.onCreateTasks} />;
    case 'subtask_list':
      return (
        <SubtaskListCard data={data} onCreateAll={actions.onCreateAllSubtasks} onCreateOne={actions.onCreateSubtask} />
      );
    case 'column_list':
    case 'collection_list':
      return <NameChipsCard data={data} />;
    default:
      return <RawDataCard data={data} />;
  }
}
