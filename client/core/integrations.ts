// The outside tools a user can connect: the one list of the five known tools, the stored record, and
// its endpoints. Shared because onboarding creates integrations and settings lists and removes them.
import { apiClient } from './apiClient';

/** The known tools in the order they are offered and sent, each with its proper name. */
export const knownIntegrations = [
  { id: 'google_workspace', name: 'Google Workspace' },
  { id: 'slack', name: 'Slack' },
  { id: 'outlook', name: 'Outlook' },
  { id: 'notion', name: 'Notion' },
  { id: 'github', name: 'GitHub' },
] as const;

export type IntegrationName = (typeof knownIntegrations)[number]['id'];

export interface Integration {
  id: string;
  /** One of the five known tools as a rule, but any text may arrive. */
  integration_name: string;
  is_connected: boolean;
  api_key?: string;
}

export interface CreateIntegrationRequest {
  integration_name: string;
  api_key: string;
  is_connected: boolean;
}

/**
 * A known tool by its proper name ("GitHub"); any other stored name with its first underscore
 * turned into a space and every word capitalised.
 */
export function integrationTitle(name: string): string {
  const known = knownIntegrations.find((tool) => tool.id === name);
  if (known) return known.name;
  return name.replace('_', ' ').replace(/\b\w/g, (letter) => letter.toUpperCase());
}

const INTEGRATIONS = '/api/integrations';

export const integrationsService = {
  getIntegrations: () => apiClient.get<Integration[]>(INTEGRATIONS),
  createIntegration: (integration: CreateIntegrationRequest) => apiClient.post<unknown>(INTEGRATIONS, integration),
  deleteIntegration: (id: string) => apiClient.delete(`${INTEGRATIONS}/${id}`),
};
