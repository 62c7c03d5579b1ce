// Preferences: notifications, auto-save and the interface language, edited locally until saved.
import { useId } from 'react';
import type { Settings } from './settingsRecords';
import { Icon } from '../../ui/Icon';
import { SettingsCard, SettingsSection } from './SettingsCard';
import { Switch } from './Switch';

const languages = [
  { value: 'en', label: 'English' },
  { value: 'id', label: 'Bahasa Indonesia' },
  { value: 'es', label: 'Español' },
];

type GeneralProps = { settings: Settings | null; onChange: (patch: Partial<Settings>) => void };

export function GeneralSection({ settings, onChange }: GeneralProps) {
  const languageId = useId();
  if (!settings) return null;
  return (
    <SettingsSection title="General Settings" subtitle="Configure your basic preferences">
      <SwitchCard
        title="Enable Notifications"
        line="Receive updates about your tasks"
        checked={settings.notifications}
        onChange={(notifications) => onChange({ notifications })}
      />
      <SwitchCard
        title="Auto-save"
        line="Automatically save your work"
        checked={settings.auto_save}
        onChange={(auto_save) => onChange({ auto_save })}
      />
      <SettingsCard>
        <label htmlFor={languageId} className="mb-3 block font-medium text-white">
          Language
        </label>
        <div className="relative">
          <select
            id={languageId}
            value={settings.language}
            onChange={(e) => onChange({ language: e.target.value })}
            className="w-full appearance-none rounded-lg border border-white/10 bg-white/5 py-2.5 pr-10 pl-4 text-white focus:border-primary/50 focus:outline-none"
          >
            {languages.map((language) => (
              <option key={language.value} value={language.value}>
                {language.label}
              </option>
            ))}
          </select>
          <Icon
            name="expand_more"
            className="pointer-events-none absolute top-1/2 right-3 -translate-y-1/2 text-white/60"
          />
        </div>
      </SettingsCard>
    </SettingsSection>
  );
}

type SwitchCardProps = { title: string; line: string; checked: boolean; onChange: (checked: boolean) => void };

function SwitchCard({ title, line, checked, onChange }: SwitchCardProps) {
  return (
    <SettingsCard className="flex items-center justify-between gap-4">
      <div>
        <p className="font-medium text-white">{title}</p>
        <p className="text-sm text-white/40">{line}</p>
      </div>
      <Switch label={title} checked={checked} onChange={onChange} />
    </SettingsCard>
  );
}
