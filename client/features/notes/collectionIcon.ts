// The glyphs a collection may carry. The icon font is cut down at build to the names the client
// writes, so only these can be drawn; any other stored name shows the folder, as an empty one does.
const COLLECTION_ICONS = new Set([
  'folder',
  'work',
  'school',
  'home',
  'star',
  'favorite',
  'lightbulb',
  'book',
  'code',
  'event',
  'flight',
  'groups',
]);

export function collectionIcon(stored: string | undefined): string {
  return stored && COLLECTION_ICONS.has(stored) ? stored : 'folder';
}
