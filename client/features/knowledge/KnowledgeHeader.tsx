// The library's title line and its "New Document" button.
import { goldGradientButton } from '../../ui/buttonStyles';
import { Icon } from '../../ui/Icon';

export function KnowledgeHeader({ onNew }: { onNew: () => void }) {
  return (
    <header className="flex items-center justify-between gap-4 border-b border-white/5 px-4 py-4 sm:px-6">
      <div className="min-w-0">
        <h1 className="font-display text-xl font-bold text-white">Knowledge Base</h1>
        <p className="text-sm text-white/40">Your team's collective intelligence</p>
      </div>
      <button
        type="button"
        onClick={onNew}
        className={`${goldGradientButton} flex shrink-0 items-center gap-2 px-4 py-2 text-sm font-bold`}
      >
        <Icon name="add" size={20} />
        New Document
      </button>
    </header>
  );
}
