// The rendered body of a note, drawn from a deferred copy of the text so typing never waits on it.
import type { Text } from '@codemirror/state';
import { memo, useDeferredValue, useMemo } from 'react';
import { MarkdownText } from '../../ui/MarkdownText';

const PREVIEW_LOOK =
  'text-base md:text-lg text-gray-300 [&_:is(h1,h2,h3,h4,h5,h6)]:font-display [&_:is(h1,h2,h3,h4,h5,h6)]:text-white [&_:is(h1,h2,h3,h4,h5,h6)]:font-bold [&_h1]:text-3xl [&_h2]:text-2xl [&_h3]:text-xl [&_:is(h1,h2,h3,h4)]:mt-6 [&_:is(h1,h2,h3,h4)]:mb-3 [&_p]:mb-4 [&_ul]:list-disc [&_ol]:list-decimal [&_:is(ul,ol)]:mb-4 [&_:is(ul,ol)]:pl-6 [&_a]:text-primary [&_a]:underline [&_strong]:text-white [&_:not(pre)>code]:rounded [&_:not(pre)>code]:bg-white/5 [&_:not(pre)>code]:px-1 [&_:not(pre)>code]:text-primary [&_pre]:mb-4 [&_pre]:overflow-x-auto [&_pre]:rounded-lg [&_pre]:bg-field [&_pre]:p-4 [&_blockquote]:border-l-2 [&_blockquote]:border-primary [&_blockquote]:pl-4';

const Rendered = memo(function Rendered({ text, full }: { text: string; full: boolean }) {
  const extra = full ? ' [&_pre]:border [&_pre]:border-white/10 [&_blockquote]:text-gray-400' : '';
  return <MarkdownText text={text} className={PREVIEW_LOOK + extra} />;
});

export function NotePreview({ doc, empty, full }: { doc: Text; empty: string; full: boolean }) {
  const deferred = useDeferredValue(doc);
  const text = useMemo(() => deferred.toString(), [deferred]);
  return <Rendered text={text || empty} full={full} />;
}
