// The machine's "onboarding done" flag, kept in localStorage; only the exact text "true" counts.

export const ONBOARDING_KEY = 'wexly_onboarding_completed';

export const onboardingFlag = {
  read(): boolean {
    try {
      return window.localStorage.getItem(ONBOARDING_KEY) === 'true';
    } catch {
      return false;
    }
  },
  set(): void {
    try {
      window.localStorage.setItem(ONBOARDING_KEY, 'true');
    } catch (error) {
      console.error('Failed to store the onboarding flag:', error);
    }
  },
  clear(): void {
    try {
      window.localStorage.removeItem(ONBOARDING_KEY);
    } catch (error) {
      console.error('Failed to remove the onboarding flag:', error);
    }
  },
};
