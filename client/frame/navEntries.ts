// The destinations of the navigation rail and the bottom bar.
export interface NavEntry {
  path: string;
  label: string;
  /** A ligature of the icon font; absent for the assistant entry, which shows its image. */
  icon?: string;
}

export const ASSISTANT_IMAGE = '/wexly_neu.png';
export const ASSISTANT_ALT = 'AI Agent';

export const homeEntry: NavEntry = { path: '/home', label: 'Home', icon: 'home' };
export const tasksEntry: NavEntry = { path: '/tasks', label: 'Tasks', icon: 'task_alt' };
export const assistantEntry: NavEntry = { path: '/chat', label: ASSISTANT_ALT };
export const notesEntry: NavEntry = { path: '/notes', label: 'Notes', icon: 'description' };
export const analyticsEntry: NavEntry = { path: '/analytics', label: 'Analytics', icon: 'analytics' };
export const settingsEntry: NavEntry = { path: '/settings', label: 'Settings', icon: 'settings' };

export const barEntries = [homeEntry, tasksEntry, assistantEntry, notesEntry, analyticsEntry];
export const railEntries = [homeEntry, assistantEntry, tasksEntry, notesEntry, analyticsEntry];

/** Exact comparison on purpose: "/Home" or "/home/" shows the screen but marks no entry. */
export function isActive(entry: NavEntry, pathname: string): boolean {
  return pathname === entry.path;
}
