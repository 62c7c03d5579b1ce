// A security overview; password and two-factor changes are not offered yet, so their buttons do nothing.
import { inertButtonClass, SettingsCard, SettingsSection } from './SettingsCard';

export function SecuritySection() {
  return (
    <SettingsSection title="Security" subtitle="Manage your security preferences">
      <SettingsCard className="flex items-center justify-between gap-4">
        <p className="font-medium text-white">Change Password</p>
        <button type="button" className={inertButtonClass}>
          Update Password
        </button>
      </SettingsCard>
      <SettingsCard className="flex items-center justify-between gap-4">
        <div>
          <p className="font-medium text-white">Two-Factor Authentication</p>
          <p className="text-sm text-white/40">Add an extra layer of security</p>
        </div>
        <button
          type="button"
          className="shrink-0 rounded-lg border border-primary/20 bg-primary/10 px-4 py-2 text-sm whitespace-nowrap text-primary transition hover:bg-primary/20"
        >
          Enable 2FA
        </button>
      </SettingsCard>
      <SettingsCard>
        <p className="mb-4 font-medium text-white">Active Sessions</p>
        <div className="flex items-center justify-between rounded-lg bg-white/5 p-4">
          <div>
            <p className="text-sm text-white">Windows Desktop</p>
            <p className="text-xs text-white/40">Current session</p>
          </div>
          <span className="text-sm text-green-400">Active</span>
        </div>
      </SettingsCard>
    </SettingsSection>
  );
}
