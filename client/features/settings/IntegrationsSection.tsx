// The connected outside tools, each with a way to disconnect it.
import { integrationTitle, type Integration } from '../../core/integrations';
import { integrationEmoji } from './integrationEmoji';
import { SettingsCard, SettingsSection } from './SettingsCard';

type IntegrationsProps = { integrations: Integration[]; onDisconnect: (id: string) => void };

export function IntegrationsSection({ integrations, onDisconnect }: IntegrationsProps) {
  return (
    <SettingsSection title="Integrations" subtitle="Connect your favorite tools">
      {integrations.length === 0 ? (
        <p className="py-8 text-center text-white/40">No integrations connected yet</p>
      ) : (
        integrations.map((integration, index) => (
          <SettingsCard key={`${integration.id}-${index}`} className="flex items-center gap-4">
            <span aria-hidden="true" className="w-9 text-[30px] leading-none">
              {integrationEmoji(integration.integration_name)}
            </span>
            <div className="min-w-0 flex-1">
              <p className="font-medium text-white">{integrationTitle(integration.integration_name)}</p>
              <p className="text-sm text-white/40">{integration.is_connected ? 'Connected' : 'Not connected'}</p>
            </div>
            <button
              type="button"
              aria-label={`Disconnect ${integrationTitle(integration.integration_name)}`}
              onClick={() => onDisconnect(integration.id)}
              className="shrink-0 rounded-lg border border-red-500/20 bg-red-500/10 px-4 py-2 text-sm text-red-400 transition hover:bg-red-500/20"
            >
              Disconnect
            </button>
          </SettingsCard>
        ))
      )}
    </SettingsSection>
  );
}
