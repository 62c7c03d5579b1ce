// The client's access to the user's preferences and connected tools on the service.
import { apiClient } from '../../core/apiClient';
import { integrationsService } from '../../core/integrations';
import type { Settings } from './settingsRecords';

const SETTINGS = '/api/settings';

export const settingsService = {
  getSettings: () => apiClient.get<Settings>(SETTINGS),
  updateSettings: (settings: Settings) => apiClient.put<unknown>(SETTINGS, settings),
  ...integrationsService,
};
