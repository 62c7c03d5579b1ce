// File names the client offers for saving: what no file system takes in one, and the name a service
// answer suggests in its Content-Disposition header.

/** Characters that no file system or save dialog takes in a name, and control characters. */
// eslint-disable-next-line no-control-regex
export const UNSAFE_NAME_CHARACTERS = /[\u0000-\u001f\u007f/\\:*?"<>|]+/g;

function decodedExtended(value: string): string | null {
  // RFC 5987: charset'language'percent-encoded; only UTF-8 is in use today.
  const match = /^([\w!#$%&+^`{}~-]*)'[^']*'(.*)$/.exec(value.trim());
  if (!match || (match[1] && match[1].toLowerCase() !== 'utf-8')) return null;
  try {
    return decodeURIComponent(match[2]);
  } catch {
    return null;
  }
}

function plainValue(header: string): string | null {
  const quoted = /(?:^|;)\s*filename\s*=\s*"((?:[^"\\]|\\.)*)"/i.exec(header);
  if (quoted) return quoted[1].replace(/\\(.)/g, '$1');
  const token = /(?:^|;)\s*filename\s*=\s*([^;\s]+)/i.exec(header);
  return token ? token[1] : null;
}

/**
 * The suggested name, the extended (UTF-8) form first; only its last path part, without characters a
 * file system refuses. Null when the header names nothing usable.
 */
export function attachmentName(header: string | null): string | null {
  if (!header) return null;
  const extended = /(?:^|;)\s*filename\*\s*=\s*([^;]+)/i.exec(header);
  const raw = (extended && decodedExtended(extended[1])) ?? plainValue(header);
  if (raw === null) return null;
  const last = raw.split(/[/\\]/).pop() ?? '';
  const safe = last.replace(UNSAFE_NAME_CHARACTERS, '-').trim().replace(/^\.+/, '');
  return safe || null;
}
