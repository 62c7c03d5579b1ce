// The side panel beside the conversation: "New Session", this week's conversations, and two
// entries at the foot. Shown from the medium width up.
import { memo } from 'react';
import { Icon } from '../../ui/Icon';
import type { Conversation } from './chatRecords';
import { SessionRowPlaceholder } from './SessionRowPlaceholder';
import { dayLabel, groupSessions, timeLabel } from './sessionGroups';

type SessionPanelProps = {
  conversations: Conversation[];
  loading: boolean;
  openId: string | null;
  onNewSession: () => void;
  onOpen: (conversation: Conversation) => void;
};

// Drawn again only when its own props change, not on every token of a streaming answer.
export const SessionPanel = memo(function SessionPanel({
  conversations,
  loading,
  openId,
  onNewSession,
  onOpen,
}: SessionPanelProps) {
  const groups = groupSessions(conversations, new Date(), { withOlder: false });
  return (
    <aside
      aria-label="Sessions"
      className="hidden w-80 shrink-0 animate-slide-in-left flex-col border-r border-white/5 bg-dark-bg md:flex"
    >
      <div className="p-4">
        <NewSessionButton onClick={onNewSession} />
      </div>
      <div className="flex-1 overflow-y-auto px-3 pb-4">
        {loading ? (
          <>
            <GroupHeading>Loading...</GroupHeading>
            <SessionRowPlaceholder />
            <SessionRowPlaceholder />
            <SessionRowPlaceholder />
          </>
        ) : (
          groups.map((group) => (
            <section key={group.name} aria-label={group.name} className="mb-4">
              <GroupHeading>{group.name}</GroupHeading>
              {group.conversations.map((conversation) => (
                <SessionRow
                  key={conversation.id}
                  conversation={conversation}
                  today={group.name === 'Today'}
                  open={group.name === 'Today' && conversation.id === openId}
                  onOpen={onOpen}
                />
              ))}
            </section>
          ))
        )}
      </div>
      <div className="flex flex-col gap-1 border-t border-white/5 p-3">
        <FootEntry icon="settings" label="Settings" />
        <FootEntry icon="help" label="Help & Support" />
      </div>
    </aside>
  );
});

export function NewSessionButton({ onClick }: { onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="group flex h-12 w-full items-center justify-center gap-2 rounded-xl border border-primary/30 bg-charcoal-light font-medium text-primary shadow-primary-glow transition hover:border-primary/60"
    >
      <Icon name="add" size={20} className="transition-transform duration-200 group-hover:rotate-90" />
      New Session
    </button>
  );
}

export function GroupHeading({ children }: { children: string }) {
  return <h3 className="px-3 pt-2 pb-2 text-xs font-semibold tracking-wider text-muted">{children}</h3>;
}

type SessionRowProps = {
  conversation: Conversation;
  today: boolean;
  open: boolean;
  onOpen: (conversation: Conversation) => void;
};

function SessionRow({ conversation, today, open, onOpen }: SessionRowProps) {
  const look = open
    ? 'border-primary bg-white/5 text-white'
    : 'border-transparent text-ink opacity-70 hover:bg-white/5 hover:opacity-100';
  return (
    <button
      type="button"
      aria-current={open ? 'true' : undefined}
      onClick={() => onOpen(conversation)}
      className={`flex w-full items-start gap-3 rounded-lg border-l-2 p-3 text-left transition ${look}`}
    >
      <Icon name="chat" size={20} className={open ? 'text-primary' : 'text-muted'} />
      <span className="min-w-0 flex-1">
        <span className="block truncate font-serif text-[15px]">{conversation.title}</span>
        <span className="block text-xs text-muted">
          {today ? timeLabel(conversation.created_at) : dayLabel(conversation.created_at)}
        </span>
      </span>
    </button>
  );
}

function FootEntry({ icon, label }: { icon: string; label: string }) {
  return (
    <div className="flex items-center gap-3 rounded-lg px-3 py-2 text-sm text-muted">
      <Icon name={icon} size={20} />
      {label}
    </div>
  );
}
