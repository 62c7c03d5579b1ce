// The task board at "/tasks": columns of cards with drag and drop, search, the create dialog,
// the detail view and, on wide windows, the assistant panel.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useSearchParams } from 'react-router';
import { useDrawnMark } from '../../ui/useDrawnMark';
import { useMinWidth } from '../../ui/useMinWidth';
import { BoardDragContext } from './BoardDragContext';
import { NarrowBoard, WideBoard } from './BoardColumns';
import { allTasks, findCard, searchBoard } from './boardEdits';
import { BoardHeader } from './BoardHeader';
import { BoardPlaceholder } from './BoardPlaceholder';
import { CreateTaskDialog, emptyCreateForm, type CreateForm } from './CreateTaskDialog';
import { TaskDetailView } from './TaskDetailView';
import type { BoardTask } from './taskRecords';
import { TaskAssistantPanel } from './TaskAssistantPanel';
import { useBoard } from './useBoard';
import { STALE_TASK_NOTICE, UNSAVED_TASK_NOTICE, useOpenDetail } from './useOpenDetail';
import { useTaskAssistant } from './useTaskAssistant';

export function TasksScreen() {
  const model = useBoard();
  const { board, loading } = model;
  const wide = useMinWidth(768);
  const withPanel = useMinWidth(1024);
  const [search, setSearch] = useState('');
  const detail = useOpenDetail(board);
  const openTask = detail.task;
  const [dialogOpen, setDialogOpen] = useState(false);
  const assistant = useTaskAssistant(board, model.reload);
  useOpenFromAddress(loading, board, detail.open);
  useDrawnMark('tasks-board-drawn', loading);

  const shown = useMemo(() => searchBoard(board, search), [board, search]);
  const everyTask = useMemo(() => allTasks(board), [board]);

  async function remove(id: string) {
    if (await model.remove(id)) detail.close();
  }

  async function save(card: BoardTask) {
    const saved = await model.save(card);
    // The detail closed as the save was sent; it comes back with the user's edit over the stored task.
    if (saved?.outcome === 'stale') detail.reopen(saved.current, card, STALE_TASK_NOTICE);
    else if (saved?.outcome === 'failed') detail.reopen(card, card, UNSAVED_TASK_NOTICE);
  }

  return (
    <div className="flex h-full min-h-0 w-full animate-fade-in bg-dark-bg">
      {loading ? (
        <BoardPlaceholder withPanel={withPanel} />
      ) : (
        <BoardDragContext
          board={board}
          setBoard={model.setBoard}
          onStarted={model.dragStarted}
          onDropped={(id) => void model.dropped(id)}
          onCancelled={model.dragCancelled}
        >
          <div className="flex min-w-0 flex-1 flex-col overflow-hidden">
            <BoardHeader search={search} onSearch={setSearch} onNewTask={() => setDialogOpen(true)} />
            <div className="min-h-0 flex-1 animate-slide-in-left">
              {wide ? (
                <WideBoard columns={shown} onOpen={detail.open} />
              ) : (
                <NarrowBoard
                  columns={shown}
                  chosen={model.narrowColumn}
                  onChoose={model.setNarrowColumn}
                  onOpen={detail.open}
                />
              )}
            </div>
          </div>
          {withPanel && (
            <TaskAssistantPanel
              assistant={assistant}
              tasks={everyTask}
              selectedTask={openTask}
              onOpenTask={detail.open}
            />
          )}
        </BoardDragContext>
      )}
      <CreateTaskHost
        open={dialogOpen}
        onClose={() => setDialogOpen(false)}
        creating={model.creating}
        create={model.create}
      />
      {openTask && (
        <TaskDetailView
          key={detail.key}
          task={openTask}
          edited={detail.edited}
          notice={detail.notice}
          onClose={detail.close}
          onUpdate={(card) => void save(card)}
          onDelete={(id) => void remove(id)}
        />
      )}
    </div>
  );
}

type CreateTaskHostProps = {
  open: boolean;
  onClose: () => void;
  creating: boolean;
  create: (form: CreateForm) => Promise<boolean>;
};

/** Keeps the typed form while the dialog is closed by a press beside it; "Cancel" and a creation empty it. */
function CreateTaskHost({ open, onClose, creating, create }: CreateTaskHostProps) {
  const [form, setForm] = useState(emptyCreateForm);
  if (!open) return null;
  return (
    <CreateTaskDialog
      form={form}
      onChange={setForm}
      creating={creating}
      onCreate={async () => {
        if (!(await create(form))) return;
        setForm(emptyCreateForm);
        onClose();
      }}
      onCancel={() => {
        setForm(emptyCreateForm);
        onClose();
      }}
      onDismiss={onClose}
    />
  );
}

/** "/tasks?task={id}" opens that task once the board has first loaded; an unknown id opens nothing. */
function useOpenFromAddress(
  loading: boolean,
  board: ReturnType<typeof useBoard>['board'],
  open: (task: BoardTask) => void,
) {
  const [params] = useSearchParams();
  const wanted = params.get('task');
  const done = useRef(false);
  useEffect(() => {
    if (done.current || loading || !wanted) return;
    done.current = true;
    const task = findCard(board, wanted);
    if (task) open(task);
  }, [loading, wanted, board, open]);
}
