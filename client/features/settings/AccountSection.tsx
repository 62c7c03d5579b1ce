// The signed-in account, shown read-only.
import { useId } from 'react';
import type { User } from '../../core/shapes';
import { Icon } from '../../ui/Icon';
import { avatarInitial } from './avatarInitial';
import { inertButtonClass, SettingsCard, SettingsSection } from './SettingsCard';

type ReadOnlyFieldProps = { label: string; value: string; note: string; className: string };

function ReadOnlyField({ label, value, note, className }: ReadOnlyFieldProps) {
  const id = useId();
  return (
    <SettingsCard>
      <label htmlFor={id} className="mb-3 block font-medium text-white">
        {label}
      </label>
      <input
        id={id}
        readOnly
        value={value}
        className={`w-full rounded-lg border border-white/10 bg-white/5 px-4 py-2.5 focus:outline-none ${className}`}
      />
      <p className="mt-2 text-xs text-white/40">{note}</p>
    </SettingsCard>
  );
}

export function AccountSection({ user }: { user: User | null }) {
  if (!user) return null;
  const initial = avatarInitial(user);
  return (
    <SettingsSection title="Account Settings" subtitle="Manage your account information">
      <ReadOnlyField
        label="Full Name"
        value={user.full_name}
        note="Update your name in the onboarding page"
        className="text-white"
      />
      <ReadOnlyField
        label="Email Address"
        value={user.email}
        note="Email cannot be changed"
        className="cursor-not-allowed text-white/60"
      />
      <SettingsCard>
        <p className="mb-4 font-medium text-white">Profile Picture</p>
        <div className="flex items-center gap-4">
          <div
            aria-hidden="true"
            className="flex size-16 items-center justify-center rounded-full border-2 border-white/10 bg-linear-to-br from-primary to-light-gold text-xl font-bold text-black"
          >
            {initial || <Icon name="person" size={28} />}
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
