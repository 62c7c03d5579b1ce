// The mark each known tool carries on the settings screen.
import type { IntegrationName } from '../../core/integrations';

const emojis: Record<IntegrationName, string> = {
  github: '🐙',
  google_workspace: '🔵',
  slack: '💬',
  outlook: '📧',
  notion: '📝',
};

/** Empty for a name that is not one of the known tools. */
export function integrationEmoji(name: string): string {
  return Object.hasOwn(emojis, name) ? emojis[name as IntegrationName] : '';
}
