// The known tools as the connection screen offers them: the shared list, with a glyph and a line each.
import { knownIntegrations, type IntegrationName } from '../../core/integrations';

export interface ToolEntry {
  id: IntegrationName;
  name: string;
  icon: string;
  description: string;
}

const details: Record<IntegrationName, { icon: string; description: string }> = {
  google_workspace: {
    icon: 'cloud',
    description: 'Connect Drive, Calendar, & Mail for seamless context integration.',
  },
  slack: {
    icon: 'forum',
    description: "Sync channels and direct messages to index your team's knowledge.",
  },
  outlook: {
    icon: 'mark_email_unread',
    description: 'Integrate Exchange email and scheduling for total calendar dominance.',
  },
  notion: {
    icon: 'description',
    description: 'Import your workspace pages and databases for unified knowledge.',
  },
  github: {
    icon: 'code',
    description: 'Connect repositories to track issues, PRs, and code context.',
  },
};

export const toolEntries: readonly ToolEntry[] = knownIntegrations.map((tool) => ({ ...tool, ...details[tool.id] }));
