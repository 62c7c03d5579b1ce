// The account change the onboarding step makes: the name by which the workspace addresses the user.
import { apiClient } from '../../core/apiClient';
import { authPaths } from '../../core/session/authRecords';

export interface UpdateProfileRequest {
  full_name: string;
}

export const accountService = {
  updateName: (full_name: string) => apiClient.put<unknown>(authPaths.me, { full_name } satisfies UpdateProfileRequest),
};
