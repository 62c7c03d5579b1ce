// The library's title line, its "Upload" button (files chosen from the system) and its "New Document" button.
import { useRef } from 'react';
import { goldGradientButton, outlineButton } from '../../ui/buttonStyles';
import { Icon } from '../../ui/Icon';

type KnowledgeHeaderProps = { onNew: () => void; onUpload: (files: File[]) => void };

export function KnowledgeHeader({ onNew, onUpload }: KnowledgeHeaderProps) {
  const chooser = useRef<HTMLInputElement>(null);
  return (
    <header className="flex items-center justify-between gap-4 border-b border-white/5 px-4 py-4 sm:px-6">
      <div className="min-w-0">
        <h1 className="font-display text-xl font-bold text-white">Knowledge Base</h1>
        <p className="text-sm text-white/40">Your team's collective intelligence</p>
      </div>
      <div className="flex shrink-0 items-center gap-2">
        <button
          type="button"
          onClick={() => chooser.current?.click()}
          aria-label="Upload"
          className={`${outlineButton} flex items-center gap-2 px-3 py-2 text-sm font-medium text-white/80 hover:bg-white/5 sm:px-4`}
        >
          <Icon name="upload" size={20} />
          <span className="hidden sm:inline">Upload</span>
        </button>
        <input
          ref={chooser}
          type="file"
          multiple
          aria-label="Files to upload"
          className="hidden"
          onChange={(event) => {
            const files = Array.from(event.target.files ?? []);
            // Cleared, so that choosing the same files again is a change too.
            event.target.value = '';
            onUpload(files);
          }}
        />
        <button
          type="button"
          onClick={onNew}
          aria-label="New Document"
          className={`${goldGradientButton} flex items-center gap-2 px-4 py-2 text-sm font-bold`}
        >
          <Icon name="add" size={20} />
          {/* Beside "Upload", the full words would push the title onto two lines of a phone-wide screen. */}
          <span className="sm:hidden">New</span>
          <span className="hidden sm:inline">New Document</span>
        </button>
      </div>
    </header>
  );
}
