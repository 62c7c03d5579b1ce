// The signed-in account, shown read-only.
import { useId } from 'react';
import type { User } from '../../core/contract';
import { inertButtonClass, SettingsCard, SettingsSection } from './SettingsCard';

export function AccountSection({ user }: { user: User | null }) {
  const nameId = useId();
  const emailId = useId();
  if (!user) return null;
  return (
    <SettingsSection title="Account Settings" subtitle="Manage your account information">
      <SettingsCard>
        <label htmlFor={nameId} className="mb-3 block font-medium text-white">
          Full Name
        </label>
        <input
          id={nameId}
          readOnly
          value={user.full_name}
          className="w-full rounded-lg border border-white/10 bg-white/5 px-4 py-2.5 text-white focus:outline-none"
        />
        <p className="mt-2 text-xs text-white/40">Update your name in the onboarding page</p>
      </SettingsCard>
      <SettingsCard>
        <label htmlFor={emailId} className="mb-3 block font-medium text-white">
          Email Address
        </label>
        <input
          id={emailId}
          readOnly
          value={user.email}
          className="w-full cursor-not-allowed rounded-lg border border-white/10 bg-white/5 px-4 py-2.5 text-white/60 focus:outline-none"
        />
        <p className="mt-2 text-xs text-white/40">Email cannot be changed</p>
      </SettingsCard>
      <SettingsCard>
        <p className="mb-4 font-medium text-white">Profile Picture</p>
        <div className="flex items-center gap-4">
          <div
            aria-hidden="true"
            className="flex size-16 items-center justify-center rounded-full border-2 border-white/10 bg-linear-to-br from-[#daad2f] to-[#FFE5A0] text-xl font-bold text-black"
          >
            {user.full_name.charAt(0).toUpperCase()}
          </div>
          {/* Photos cannot be changed yet; the button is shown and does nothing. */}
          <button type="button" className={inertButtonClass}>
            Change Photo
          </button>
        </div>
      </SettingsCard>
    </SettingsSection>
  );
}
