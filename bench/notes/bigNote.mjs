// The benchmark's long note: about 20,000 lines of mixed Markdown, just under the service's limit.

/** About 20,000 lines of mixed Markdown, just under the service's limit of a million characters. */
export function bigNote() {
  const blocks = [
    (i) => `## Section ${i}\n`,
    (i) => `A paragraph with **bold**, *emphasis*, \`code\` and a [link](https://example.com/${i}).\n`,
    (i) => `- item ${i} of a list that goes on for a while to fill the line\n`,
    (i) => `> a quoted line number ${i} with some words after it\n`,
    (i) => '```\nconst x = ' + i + ';\n```\n',
    () => '\n',
  ];
  let text = '';
  for (let i = 0; text.length < 990_000; i += 1) text += blocks[i % blocks.length](i);
  return text;
}
