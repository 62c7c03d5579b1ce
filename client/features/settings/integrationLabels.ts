// How a stored integration is named and marked on the settings screen.
const emojis: Record<string, string> = {
  github: '🐙',
  google_workspace: '🔵',
  slack: '💬',
  outlook: '📧',
  notion: '📝',
};

export function integrationEmoji(name: string): string {
  return emojis[name] ?? '';
}

/** Only the first underscore becomes a space; every word then starts with a capital. */
export function integrationTitle(name: string): string {
  return name.replace('_', ' ').replace(/\b\w/g, (letter) => letter.toUpperCase());
}
