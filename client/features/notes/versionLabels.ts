// How the note history names a kept version: when it was kept, and how long it was.
export function keptWhen(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return 'Unknown time';
  return at.toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });
}

export const characters = (count: number) => (count === 1 ? '1 character' : `${count.toLocaleString()} characters`);
