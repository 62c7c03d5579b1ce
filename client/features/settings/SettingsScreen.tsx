// The settings screen: preferences, the account, connected tools and a security overview.
import { useEffect, useState } from 'react';
import type { Integration } from '../../core/integrations';
import { useAuth } from '../../core/session/AuthProvider';
import { ErrorBox } from '../../ui/ErrorBox';
import { Icon } from '../../ui/Icon';
import { AccountSection } from './AccountSection';
import { DataSection } from './DataSection';
import { GeneralSection } from './GeneralSection';
import { IntegrationsSection } from './IntegrationsSection';
import { SecuritySection } from './SecuritySection';
import { SettingsPlaceholder } from './SettingsPlaceholder';
import { TrashSection } from './TrashSection';
import { settingsService } from './settingsService';
import type { Settings } from './settingsRecords';
import { goldGradientButton } from '../../ui/buttonStyles';

type SectionId = 'general' | 'account' | 'integrations' | 'security' | 'data' | 'trash';

const sections: { id: SectionId; label: string; icon: string }[] = [
  { id: 'general', label: 'General', icon: 'tune' },
  { id: 'account', label: 'Account', icon: 'person' },
  { id: 'integrations', label: 'Integrations', icon: 'extension' },
  { id: 'security', label: 'Security', icon: 'shield' },
  { id: 'data', label: 'Data', icon: 'database' },
  { id: 'trash', label: 'Trash', icon: 'delete' },
];

/** Exactly the six preference fields, whatever else the service sent with them. */
function preferencesOf(settings: Settings): Settings {
  const { notifications, auto_save, theme, language, ai_model, ai_temperature } = settings;
  return { notifications, auto_save, theme, language, ai_model, ai_temperature };
}

export function SettingsScreen() {
  const { user } = useAuth();
  const [active, setActive] = useState<SectionId>('general');
  const [settings, setSettings] = useState<Settings | null>(null);
  const [integrations, setIntegrations] = useState<Integration[]>([]);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  useEffect(() => {
    let shown = true;
    Promise.all([settingsService.getSettings(), settingsService.getIntegrations()])
      .then(([loadedSettings, loadedIntegrations]) => {
        if (!shown) return;
        setSettings(loadedSettings);
        setIntegrations(loadedIntegrations);
      })
      .catch((failure: unknown) => {
        console.error('Failed to load settings:', failure);
        if (shown) setError('Failed to load settings');
      })
      .finally(() => shown && setLoading(false));
    return () => {
      shown = false;
    };
  }, []);

  async function save() {
    if (!settings || saving) return;
    setSaving(true);
    setError('');
    try {
      await settingsService.updateSettings(preferencesOf(settings));
      window.alert('Settings saved successfully!');
    } catch (failure) {
      setError('Failed to save settings');
      console.error('Save error:', failure);
    } finally {
      setSaving(false);
    }
  }

  async function disconnect(id: string) {
    try {
      await settingsService.deleteIntegration(id);
      setIntegrations((list) => list.filter((integration) => integration.id !== id));
    } catch (failure) {
      console.error('Failed to disconnect:', failure);
    }
  }

  if (loading) return <SettingsPlaceholder />;

  return (
    <div className="animate-fade-in flex h-full flex-col bg-dark-bg">
      <header className="flex items-center justify-between gap-4 border-b border-white/5 px-4 py-5 sm:px-8">
        <div>
          <h1 className="font-display text-xl font-bold text-white">Settings</h1>
          <p className="text-sm text-white/40">Manage your preferences and account</p>
        </div>
        <button
          type="button"
          onClick={save}
          disabled={saving}
          className={`${goldGradientButton} flex shrink-0 items-center gap-2 px-4 py-2 text-sm font-medium`}
        >
          <Icon name="save" size={18} />
          {saving ? 'Saving...' : 'Save Changes'}
        </button>
      </header>

      <ErrorBox message={error} className="mx-4 mt-4 sm:mx-8" />

      {/* Below 640 pixels the section list becomes a row of tabs above the content. */}
      <div className="flex min-h-0 flex-1 flex-col sm:flex-row">
        <nav
          aria-label="Settings sections"
          className="animate-slide-in-left flex shrink-0 gap-1 overflow-x-auto border-b border-white/5 px-4 py-3 sm:w-64 sm:flex-col sm:gap-2 sm:overflow-visible sm:border-r sm:border-b-0 sm:p-6"
        >
          {sections.map((section) => (
            <button
              key={section.id}
              type="button"
              aria-current={active === section.id ? 'true' : undefined}
              onClick={() => setActive(section.id)}
              className={`flex flex-1 items-center justify-center gap-3 rounded-lg border px-2 py-2 text-sm font-medium whitespace-nowrap transition sm:w-full sm:flex-none sm:justify-start sm:px-4 sm:py-3 ${
                active === section.id
                  ? 'border-primary/20 bg-primary/10 text-primary'
                  : 'border-transparent text-white/60 hover:bg-white/5 hover:text-white'
              }`}
            >
              {/* A phone-wide row shows the tabs without their glyphs, and scrolls sideways once they no longer fit. */}
              <Icon name={section.icon} size={18} className="hidden sm:inline-block" />
              {section.label}
            </button>
          ))}
        </nav>

        <div className="animate-slide-in-right flex-1 overflow-y-auto p-4 sm:p-8">
          <div className="max-w-2xl">
            {active === 'general' && (
              <GeneralSection
                settings={settings}
                onChange={(patch) => setSettings((s) => (s ? { ...s, ...patch } : s))}
              />
            )}
            {active === 'account' && <AccountSection user={user} />}
            {active === 'integrations' && <IntegrationsSection integrations={integrations} onDisconnect={disconnect} />}
            {active === 'security' && <SecuritySection />}
            {active === 'data' && <DataSection />}
            {active === 'trash' && <TrashSection />}
          </div>
        </div>
      </div>
    </div>
  );
}
