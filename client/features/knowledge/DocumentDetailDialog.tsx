// One document in full: figures, tags, the text as one plain paragraph, its timeline, and the
// actions on it (share, download, delete, edit).
import type { ReactNode } from 'react';
import { goldActionButton } from '../../ui/buttonStyles';
import { Icon } from '../../ui/Icon';
import { ModalLayer } from '../../ui/ModalLayer';
import type { DocumentItem } from './knowledgeRecords';

type Props = {
  item: DocumentItem;
  /** A short word on the last action ("Copied to clipboard"), shown in the foot. */
  notice: string;
  /** The document could not be read, so its text is not at hand. */
  unreadable: boolean;
  onClose: () => void;
  onShare: () => void;
  onDownload: () => void;
  onDelete: () => void;
  onEdit: () => void;
};

function Figure({ label, value }: { label: string; value: string | number }) {
  return (
    <div className="min-w-0 rounded-lg bg-white/5 p-3">
      <p className="text-xs text-white/40">{label}</p>
      <p className="truncate text-sm text-white">{value}</p>
    </div>
  );
}

function Section({ heading, children }: { heading: string; children: ReactNode }) {
  return (
    <section className="mb-6">
      <h3 className="mb-3 font-mono text-xs tracking-wider text-white/40 uppercase">{heading}</h3>
      {children}
    </section>
  );
}

const quietButton =
  'flex items-center gap-2 rounded-lg px-3 py-2 text-sm text-white/60 transition-colors hover:bg-white/5 hover:text-white disabled:cursor-not-allowed disabled:opacity-50';

/** The text as one plain paragraph: neither Markdown nor laid out by its line breaks. */
function ContentText({ content, unreadable }: { content: string | undefined; unreadable: boolean }) {
  if (content !== undefined) return <p className="text-sm leading-relaxed break-words text-white/80">{content}</p>;
  if (unreadable) return <p className="text-sm text-white/40">The text could not be loaded.</p>;
  return <div aria-label="Loading the text" className="h-4 w-2/3 animate-pulse rounded bg-white/10" />;
}

export function DocumentDetailDialog(props: Props) {
  const { item, notice, unreadable, onClose, onShare, onDownload, onDelete, onEdit } = props;
  // Sharing, saving and editing need the text, which comes with the document a moment after opening;
  // until then they wait (drawn as usual, so the dialog does not flicker), and without it they are off.
  const textMissing = unreadable && item.content === undefined;
  return (
    <ModalLayer
      label={item.title}
      onDismiss={onClose}
      layerClassName="animate-fade-in"
      dialogClassName="flex max-h-[90vh] w-full max-w-3xl animate-fade-in-scale flex-col overflow-y-auto rounded-2xl border border-white/10 bg-card-bg shadow-2xl"
    >
      <header className="sticky top-0 z-10 flex items-start gap-4 border-b border-white/5 bg-card-bg p-6">
        <span className="flex size-12 shrink-0 items-center justify-center rounded-lg bg-primary/10 text-primary">
          <Icon name={item.icon} size={24} />
        </span>
        <div className="min-w-0 flex-1">
          <p className="font-mono text-xs text-white/40 uppercase">{item.type}</p>
          <h2 className="font-serif text-2xl break-words text-white">{item.title}</h2>
        </div>
        <button
          type="button"
          aria-label="Close"
          onClick={onClose}
          className="rounded-lg p-2 text-white/60 transition-colors hover:bg-white/5 hover:text-white"
        >
          <Icon name="close" size={24} />
        </button>
      </header>
      <div className="flex-1 p-6">
        <div className="mb-6 grid grid-cols-2 gap-3 md:grid-cols-4">
          <Figure label="Category" value={item.category} />
          <Figure label="Author" value={item.author} />
          <Figure label="Size" value={item.size} />
          <Figure label="Views" value={item.views} />
        </div>
        <Section heading="Tags">
          <div className="flex flex-wrap gap-2">
            {item.tags.map((tag, index) => (
              <span
                key={`${index}-${tag}`}
                className="max-w-full truncate rounded-full bg-primary/10 px-3 py-1 text-sm text-primary"
              >
                #{tag}
              </span>
            ))}
          </div>
        </Section>
        <Section heading="Content">
          <ContentText content={item.content} unreadable={unreadable} />
        </Section>
        <Section heading="Timeline">
          <div className="space-y-3 text-sm">
            <p className="flex items-center gap-3">
              <Icon name="check_circle" size={20} className="text-green-400" />
              <span className="text-white/80">Document created</span>
              <span className="ml-auto text-white/40">{item.date}</span>
            </p>
            <p className="flex items-center gap-3">
              <Icon name="edit" size={20} className="text-blue-400" />
              <span className="text-white/80">Last modified</span>
              <span className="ml-auto text-white/40">{item.lastModified}</span>
            </p>
          </div>
        </Section>
      </div>
      <footer className="sticky bottom-0 flex flex-wrap items-center justify-between gap-2 border-t border-white/5 bg-card-bg p-4 sm:px-6">
        <div className="flex items-center gap-2">
          <button type="button" onClick={onShare} disabled={textMissing} className={quietButton}>
            <Icon name="share" size={18} />
            Share
          </button>
          <span role="status" className="text-xs text-primary">
            {notice}
          </span>
        </div>
        <div className="flex flex-wrap items-center gap-2">
          <button type="button" onClick={onDelete} className={`${quietButton} hover:text-red-400`}>
            <Icon name="delete" size={18} />
            Delete
          </button>
          <button type="button" onClick={onDownload} disabled={textMissing} className={quietButton}>
            <Icon name="download" size={18} />
            Download
          </button>
          <button type="button" onClick={onEdit} disabled={textMissing} className={goldActionButton}>
            <Icon name="edit" size={18} />
            Edit Document
          </button>
        </div>
      </footer>
    </ModalLayer>
  );
}
