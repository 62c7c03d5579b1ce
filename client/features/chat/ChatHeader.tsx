// The chat's header: "Demo Fill" while the conversation is empty, the knowledge search, the
// history button, notifications and the avatar.
import { memo } from 'react';
import { Icon } from '../../ui/Icon';
import { KnowledgeSearch } from './KnowledgeSearch';

// A fixed bundled picture, the same for every user.
export const PORTRAIT = '/avatar-portrait.svg';

type ChatHeaderProps = { showDemoFill: boolean; onDemoFill: () => void; onToggleHistory: () => void };

export const ChatHeader = memo(function ChatHeader({ showDemoFill, onDemoFill, onToggleHistory }: ChatHeaderProps) {
  return (
    <header className="flex h-16 shrink-0 items-center justify-between gap-3 border-b border-white/5 px-4 md:px-6">
      <div className="shrink-0">
        {showDemoFill && (
          <button
            type="button"
            onClick={onDemoFill}
            aria-label="Demo Fill"
            className="flex items-center gap-2 rounded-lg border border-primary bg-[#1A1C20] px-3 py-1.5 text-sm font-medium whitespace-nowrap text-primary transition hover:bg-primary/10"
          >
            <img src="/logo_wexly.png" alt="Wexly" className="size-5 object-contain" />
            <span className="hidden sm:inline">Demo Fill</span>
          </button>
        )}
      </div>
      {/* Beside the session panel at 768-1000 pixels the search field gives way first. */}
      <div className="flex min-w-0 items-center gap-2 md:gap-3">
        <KnowledgeSearch />
        <button
          type="button"
          title="Chat History"
          aria-label="Chat History"
          onClick={onToggleHistory}
          className="flex size-9 shrink-0 items-center justify-center rounded-lg text-white/60 transition hover:bg-white/5 hover:text-primary"
        >
          <Icon name="history" size={20} />
        </button>
        <span className="relative flex size-9 shrink-0 items-center justify-center rounded-lg text-white/60">
          <Icon name="notifications" size={20} />
          <span className="absolute top-2 right-2 size-1.5 rounded-full bg-primary" />
        </span>
        <img
          src={PORTRAIT}
          alt=""
          className="size-7 shrink-0 rounded-full object-cover ring-2 ring-white/10 md:size-8"
        />
      </div>
    </header>
  );
});
