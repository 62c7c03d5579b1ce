// "Chat History": every conversation of the user, newest first, by day group; each can be opened
// or deleted.
import { useEffect } from 'react';
import { Icon } from '../../ui/Icon';
import { Layer } from '../../ui/Layer';
import type { Conversation } from './chatRecords';
import { GroupHeading, NewSessionButton } from './SessionPanel';
import { dayLabel, groupSessions, newestFirst, timeLabel } from './sessionGroups';

type HistoryOverlayProps = {
  conversations: Conversation[];
  openId: string | null;
  onOpen: (conversation: Conversation) => void;
  onDelete: (conversation: Conversation) => void;
  onNewSession: () => void;
  onClose: () => void;
};

export function HistoryOverlay(props: HistoryOverlayProps) {
  const { onClose } = props;
  const groups = groupSessions(newestFirst(props.conversations), new Date(), { withOlder: true });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && onClose();
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  return (
    <Layer>
      <div className="fixed inset-0 z-50 bg-black/60" onClick={onClose} />
      <aside
        role="dialog"
        aria-label="Chat History"
        className="fixed top-0 right-0 z-50 flex h-full w-80 max-w-full animate-slide-in-right flex-col border-l border-white/10 bg-dark-bg"
      >
        <div className="flex items-center justify-between border-b border-white/5 p-4">
          <h2 className="font-serif text-lg text-white">Chat History</h2>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="flex size-8 items-center justify-center rounded-lg text-muted hover:bg-white/5 hover:text-white"
          >
            <Icon name="close" size={20} />
          </button>
        </div>
        <div className="flex-1 overflow-y-auto p-3">
          {groups.length === 0 && <p className="px-3 py-2 text-sm text-muted">No conversations yet.</p>}
          {groups.map((group) => (
            <section key={group.name} aria-label={group.name} className="mb-4">
              <GroupHeading>{group.name}</GroupHeading>
              {group.conversations.map((conversation) => (
                <HistoryRow
                  key={conversation.id}
                  conversation={conversation}
                  label={
                    group.name === 'Today' ? timeLabel(conversation.created_at) : dayLabel(conversation.created_at)
                  }
                  open={conversation.id === props.openId}
                  onOpen={props.onOpen}
                  onDelete={props.onDelete}
                />
              ))}
            </section>
          ))}
        </div>
        <div className="border-t border-white/5 p-4">
          <NewSessionButton onClick={props.onNewSession} />
        </div>
      </aside>
    </Layer>
  );
}

type HistoryRowProps = {
  conversation: Conversation;
  label: string;
  open: boolean;
  onOpen: (conversation: Conversation) => void;
  onDelete: (conversation: Conversation) => void;
};

function HistoryRow({ conversation, label, open, onOpen, onDelete }: HistoryRowProps) {
  return (
    <div
      className={`group flex items-center rounded-lg border-l-2 transition ${
        open ? 'border-primary bg-white/5' : 'border-transparent hover:bg-white/5'
      }`}
    >
      <button
        type="button"
        aria-current={open ? 'true' : undefined}
        onClick={() => onOpen(conversation)}
        className="flex min-w-0 flex-1 items-start gap-3 p-3 text-left"
      >
        <Icon name="chat" size={20} className={open ? 'text-primary' : 'text-muted'} />
        <span className="min-w-0 flex-1">
          <span className={`block truncate font-serif text-[15px] ${open ? 'text-white' : 'text-ink/80'}`}>
            {conversation.title}
          </span>
          <span className="block text-xs text-muted">{label}</span>
        </span>
      </button>
      <button
        type="button"
        aria-label={`Delete ${conversation.title}`}
        onClick={() => onDelete(conversation)}
        className="mr-2 flex size-8 shrink-0 items-center justify-center rounded-md text-muted opacity-60 transition group-hover:opacity-100 hover:bg-red-500/10 hover:text-red-400 focus:opacity-100"
      >
        <Icon name="delete" size={18} />
      </button>
    </div>
  );
}
