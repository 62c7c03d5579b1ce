// The outside tools offered on the connection screen, in the order they are shown and sent.
import type { IntegrationName } from '../core/contract';

export interface ToolEntry {
  id: IntegrationName;
  name: string;
  icon: string;
  description: string;
}

export const toolEntries: readonly ToolEntry[] = [
  {
    id: 'google_workspace',
    name: 'Google Workspace',
    icon: 'cloud',
    description: 'Connect Drive, Calendar, & Mail for seamless context integration.',
  },
  {
    id: 'slack',
    name: 'Slack',
    icon: 'forum',
    description: "Sync channels and direct messages to index your team's knowledge.",
  },
  {
    id: 'outlook',
    name: 'Outlook',
    icon: 'mark_email_unread',
    description: 'Integrate Exchange email and scheduling for total calendar dominance.',
  },
  {
    id: 'notion',
    name: 'Notion',
    icon: 'description',
    description: 'Import your workspace pages and databases for unified knowledge.',
  },
  {
    id: 'github',
    name: 'GitHub',
    icon: 'code',
    description: 'Connect repositories to track issues, PRs, and code context.',
  },
];
