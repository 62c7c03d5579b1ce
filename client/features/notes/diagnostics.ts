// Diagnostic lines of the notes screens: written in development builds only, since they copy
// whole note lists (private text) to the console and cost time with large libraries.
export function devLog(...parts: unknown[]): void {
  if (import.meta.env.DEV && import.meta.env.MODE !== 'test') console.log(...parts);
}
