// The one Markdown renderer of the client: CommonMark with nothing added, raw HTML shown as text,
// and only addresses without a scheme or with a safe one kept. The chat and the notes both draw with it.
import { Fragment, memo, useMemo } from 'react';
import Markdown, { defaultUrlTransform } from 'react-markdown';
import { splitMarkdown } from './markdownBlocks';

/** An unsafe address is left out entirely: an empty one would make an image fetch the page again. */
const keepSafe = (url: string) => defaultUrlTransform(url) || undefined;

/** A line that no container or paragraph continues, so that the run after it starts afresh. */
const SEPARATOR = '\u200b\n\n';

type MdNode = { type: string; children?: MdNode[]; position?: { start: { offset?: number } } };

function definitionsIn(node: MdNode): MdNode[] {
  if (node.type === 'definition') return [node];
  return (node.children ?? []).flatMap(definitionsIn);
}

/**
 * Drops what the borrowed definitions and the separator drew, keeping only the definitions
 * themselves, which draw nothing but let the run's references resolve.
 */
function keepFrom({ offset }: { offset: number }) {
  return (tree: MdNode) => {
    const children = tree.children ?? [];
    const borrowed = children.filter((n) => (n.position?.start.offset ?? 0) < offset);
    tree.children = [...borrowed.flatMap(definitionsIn), ...children.slice(borrowed.length)];
  };
}

/** One run of blocks; drawn again only when its own text or the text's definitions change. */
const Run = memo(function Run({ text, definitions }: { text: string; definitions: string }) {
  if (!definitions) return <Markdown urlTransform={keepSafe}>{text}</Markdown>;
  const offset = definitions.length + SEPARATOR.length;
  return (
    <Markdown urlTransform={keepSafe} remarkPlugins={[[keepFrom, { offset }]]}>
      {definitions + SEPARATOR + text}
    </Markdown>
  );
});

type MarkdownTextProps = { text: string; className?: string };

export function MarkdownText({ text, className = '' }: MarkdownTextProps) {
  const { blocks, definitions } = useMemo(() => splitMarkdown(text), [text]);
  // Runs are keyed by their text, so that typing in one leaves the others where they are.
  const seen = new Map<string, number>();
  return (
    <div className={className}>
      {blocks.map((block, i) => {
        const n = seen.get(block) ?? 0;
        seen.set(block, n + 1);
        return (
          <Fragment key={`${n}:${block}`}>
            {i > 0 && '\n'}
            <Run text={block} definitions={definitions} />
          </Fragment>
        );
      })}
    </div>
  );
}
