// The one Markdown renderer of the client: CommonMark with nothing added, raw HTML shown as text,
// and only addresses without a scheme or with a safe one kept. The chat and the notes both draw with it.
import Markdown, { defaultUrlTransform } from 'react-markdown';

/** An unsafe address is left out entirely: an empty one would make an image fetch the page again. */
const keepSafe = (url: string) => defaultUrlTransform(url) || undefined;

type MarkdownTextProps = { text: string; className?: string };

export function MarkdownText({ text, className = '' }: MarkdownTextProps) {
  return (
    <div className={className}>
      <Markdown urlTransform={keepSafe}>{text}</Markdown>
    </div>
  );
}
