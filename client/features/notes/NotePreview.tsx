// The rendered body of a note, drawn from the text as it stood at the last pause in typing, so
// typing never waits on it.
import type { Text } from '@codemirror/state';
import { memo, startTransition, useEffect, useMemo, useState } from 'react';
import { MarkdownText } from '../../ui/MarkdownText';

const PREVIEW_LOOK =
  'text-base md:text-lg text-gray-300 [&_:is(h1,h2,h3,h4,h5,h6)]:font-display [&_:is(h1,h2,h3,h4,h5,h6)]:text-white [&_:is(h1,h2,h3,h4,h5,h6)]:font-bold [&_h1]:text-3xl [&_h2]:text-2xl [&_h3]:text-xl [&_:is(h1,h2,h3,h4)]:mt-6 [&_:is(h1,h2,h3,h4)]:mb-3 [&_p]:mb-4 [&_ul]:list-disc [&_ol]:list-decimal [&_:is(ul,ol)]:mb-4 [&_:is(ul,ol)]:pl-6 [&_a]:text-primary [&_a]:underline [&_strong]:text-white [&_:not(pre)>code]:rounded [&_:not(pre)>code]:bg-white/5 [&_:not(pre)>code]:px-1 [&_:not(pre)>code]:text-primary [&_pre]:mb-4 [&_pre]:overflow-x-auto [&_pre]:rounded-lg [&_pre]:bg-field [&_pre]:p-4 [&_blockquote]:border-l-2 [&_blockquote]:border-primary [&_blockquote]:pl-4';

/** A note's text drawn as Markdown in the editor's preview look; `full` for the roomier preview-only mode. */
export const RenderedNote = memo(function RenderedNote({ text, full }: { text: string; full: boolean }) {
  const extra = full ? ' [&_pre]:border [&_pre]:border-white/10 [&_blockquote]:text-gray-400' : '';
  return <MarkdownText text={text} className={PREVIEW_LOOK + extra} />;
});

/** How long typing must pause before the preview follows: not at all for a short note, up to 300 ms for a long one. */
function previewPause(length: number): number {
  return Math.min(300, Math.floor(length / 1000));
}

/**
 * The body as it stood when typing last paused. Drawing a long note's preview takes longer than
 * the gap between two keystrokes, so it waits for a pause rather than for every key.
 */
function useSettled(doc: Text): Text {
  const [settled, setSettled] = useState(doc);
  useEffect(() => {
    if (settled === doc) return;
    const timer = setTimeout(() => startTransition(() => setSettled(doc)), previewPause(doc.length));
    return () => clearTimeout(timer);
  }, [doc, settled]);
  return settled;
}

export function NotePreview({ doc, empty, full }: { doc: Text; empty: string; full: boolean }) {
  const settled = useSettled(doc);
  const text = useMemo(() => settled.toString(), [settled]);
  return <RenderedNote text={text || empty} full={full} />;
}
