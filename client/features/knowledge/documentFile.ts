// "Download": the document as a file named after its title, saved through the desktop window's
// save dialog, or as an ordinary download in a browser.
import { UNSAFE_NAME_CHARACTERS } from '../../core/fileNames';
import { getHost } from '../../core/host';
import { downloadInBrowser } from '../../core/savedFile';
import type { ReadDocumentItem } from './knowledgeRecords';

// Telling marks of the languages people keep snippets in, checked in this order.
const codeSignatures: [RegExp, string][] = [
  [/^#!.*\bpython/m, 'py'],
  [/^#!.*\b(ba|z)?sh\b/m, 'sh'],
  [/^\s*#include\s*[<"]/m, 'cpp'],
  [/^\s*package\s+\w+\s*$[\s\S]*\bfunc\s/m, 'go'],
  [/^\s*(pub\s+)?fn\s+\w+\s*\(|^\s*use\s+\w+::/m, 'rs'],
  [/^\s*(def|class)\s+\w+.*:\s*$|^\s*(from\s+\S+\s+)?import\s+\w+\s*$/m, 'py'],
  [/\binterface\s+\w+\s*\{|:\s*(string|number|boolean)\b/, 'ts'],
  [/^\s*(import|export)\s.+from\s+['"]|\b(const|let|function)\s+\w+|=>/m, 'js'],
  [/^\s*(public\s+)?class\s+\w+|System\.out\./m, 'java'],
  [/^\s*(SELECT|INSERT|CREATE\s+TABLE|UPDATE)\b/im, 'sql'],
  [/^\s*[{[]/, 'json'],
];

/** The usual extension of a code document: the one its title already has, else one read from the code. */
function codeExtension(title: string, content: string): string {
  const own = /\.([A-Za-z][A-Za-z0-9]{0,7})$/.exec(title.trim());
  if (own) return own[1].toLowerCase();
  return codeSignatures.find(([signature]) => signature.test(content))?.[1] ?? 'txt';
}

function extensionOf(item: ReadDocumentItem): string {
  const type = item.type.toLowerCase();
  if (type === 'markdown') return 'md';
  if (type === 'code') return codeExtension(item.title, item.content);
  return 'txt';
}

const MAX_STEM = 120;

/** One plain file name: the title without characters a file system refuses, and the type's extension. */
export function downloadName(item: ReadDocumentItem): string {
  const extension = extensionOf(item);
  let stem = item.title
    .replace(UNSAFE_NAME_CHARACTERS, '-')
    .trim()
    .replace(/^\.+|\.+$/g, '');
  if (stem.toLowerCase().endsWith(`.${extension}`)) stem = stem.slice(0, -(extension.length + 1));
  stem = Array.from(stem).slice(0, MAX_STEM).join('').trim();
  return `${stem || 'document'}.${extension}`;
}

/** True once saved; false when the person closed the desktop's save dialog without saving. */
export async function saveDocumentFile(item: ReadDocumentItem): Promise<boolean> {
  const name = downloadName(item);
  const host = getHost();
  if (host) return (await host.invoke('save_file', { name, content: item.content })) === true;
  downloadInBrowser(new Blob([item.content], { type: 'text/plain;charset=utf-8' }), name);
  return true;
}
