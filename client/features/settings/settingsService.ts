// The client's access to the user's preferences and connected tools on the service.
import { apiClient } from '../../core/apiClient';
import { paths, type CreateIntegrationRequest, type Integration, type Settings } from '../../core/contract';

export const settingsService = {
  getSettings: () => apiClient.get<Settings>(paths.settings),
  updateSettings: (settings: Settings) => apiClient.put<unknown>(paths.settings, settings),
  getIntegrations: () => apiClient.get<Integration[]>(paths.integrations),
  createIntegration: (integration: CreateIntegrationRequest) => apiClient.post<unknown>(paths.integrations, integration),
  deleteIntegration: (id: string) => apiClient.delete(paths.integration(id)),
};
