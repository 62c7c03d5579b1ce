// The assistant's answer as CommonMark, drawn block by block: while an answer streams only its last
// block changes, so the finished ones keep their rendering instead of being parsed again per token.
import { memo } from 'react';
import { MarkdownText } from '../../ui/MarkdownText';
import { splitBlocks } from './markdownBlocks';

const Block = memo(MarkdownText);

export function AssistantText({ text }: { text: string }) {
  const blocks = splitBlocks(text);
  return (
    <div className="markdown-content">
      {blocks.map((block, index) => (
        <Block key={index} text={block} />
      ))}
    </div>
  );
}
