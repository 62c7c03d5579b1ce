// The last onboarding step: tick outside tools, give each a key, and save them as integrations.
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { integrationsService, type Integration } from '../../core/integrations';
import { useAuth } from '../../core/session/AuthProvider';
import { goldGradientButton, outlineButton } from '../../ui/buttonStyles';
import { ErrorBox } from '../../ui/ErrorBox';
import { Icon } from '../../ui/Icon';
import { toolEntries, type ToolEntry } from './toolEntries';

interface Choice {
  ticked: boolean;
  apiKey: string;
}

type Choices = Record<string, Choice>;

const emptyChoices = (): Choices =>
  Object.fromEntries(toolEntries.map((tool) => [tool.id, { ticked: false, apiKey: '' }]));

/** Each tool takes its state from the first stored record of its name; other records are ignored. */
function choicesFrom(records: Integration[], current: Choices): Choices {
  const next = { ...current };
  for (const tool of toolEntries) {
    const record = records.find((r) => r.integration_name === tool.id);
    if (record) next[tool.id] = { ticked: record.is_connected, apiKey: record.api_key ?? '' };
  }
  return next;
}

export function ConnectionScreen() {
  const { completeOnboarding } = useAuth();
  const navigate = useNavigate();
  const [choices, setChoices] = useState<Choices>(emptyChoices);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  useEffect(() => {
    let shown = true;
    integrationsService.getIntegrations().then(
      (records) => shown && setChoices((current) => choicesFrom(records, current)),
      (failure: unknown) => console.error('Failed to load integrations:', failure),
    );
    return () => {
      shown = false;
    };
  }, []);

  const change = (id: string, patch: Partial<Choice>) =>
    setChoices((current) => ({ ...current, [id]: { ...current[id], ...patch } }));

  function finish() {
    completeOnboarding();
    navigate('/home');
  }

  async function save() {
    setSaving(true);
    setError('');
    try {
      // One after another, in table order: a failure stops the rest.
      for (const tool of toolEntries) {
        const choice = choices[tool.id];
        if (!choice.ticked) continue;
        await integrationsService.createIntegration({
          integration_name: tool.id,
          api_key: choice.apiKey,
          is_connected: true,
        });
      }
      finish();
    } catch (failure) {
      setError(failure instanceof Error && failure.message ? failure.message : 'Failed to save integrations');
    } finally {
      setSaving(false);
    }
  }

  return (
    <div className="flex min-h-screen justify-center bg-dark-bg px-6 pt-6">
      <div className="flex w-full max-w-3xl flex-col gap-8 pt-6 short:gap-5">
        <header className="text-center">
          <h1 className="font-serif text-3xl text-white sm:text-4xl">Connect Your Tools</h1>
          <p className="mt-2 text-sm text-white/60 sm:text-base">
            Integrate with your favorite apps to supercharge your workflow
          </p>
        </header>

        <ErrorBox message={error} />

        <div className="flex flex-col gap-4 short:gap-3">
          {toolEntries.map((tool) => (
            <ToolCard
              key={tool.id}
              tool={tool}
              choice={choices[tool.id]}
              disabled={saving}
              onChange={(patch) => change(tool.id, patch)}
            />
          ))}
        </div>

        {/* Stays in view while the list scrolls under it, so the way on is never below the fold. */}
        <div className="sticky bottom-0 flex flex-col gap-3 bg-dark-bg pt-2 pb-6 sm:flex-row">
          <button
            type="button"
            onClick={finish}
            disabled={saving}
            className={`${outlineButton} flex-1 py-3 font-medium hover:text-white`}
          >
            Skip for Now
          </button>
          <button
            type="button"
            onClick={save}
            disabled={saving}
            className={`${goldGradientButton} flex-1 py-3 font-bold`}
          >
            {saving ? 'Saving...' : 'Continue'}
          </button>
        </div>
      </div>
    </div>
  );
}

type ToolCardProps = {
  tool: ToolEntry;
  choice: Choice;
  disabled: boolean;
  onChange: (patch: Partial<Choice>) => void;
};

function ToolCard({ tool, choice, disabled, onChange }: ToolCardProps) {
  const keyFieldId = `api-key-${tool.id}`;
  return (
    <div
      className={`group rounded-xl border bg-card-bg p-5 transition short:p-4 ${
        // The tint is laid over the card's own colour rather than replacing it.
        choice.ticked
          ? 'border-primary/30 bg-linear-to-r from-primary/5 to-primary/5'
          : 'border-white/10 hover:border-white/20'
      }`}
    >
      <div className="flex items-start gap-4">
        <button
          type="button"
          role="checkbox"
          aria-checked={choice.ticked}
          aria-label={tool.name}
          disabled={disabled}
          onClick={() => onChange({ ticked: !choice.ticked })}
          className={`mt-0.5 flex size-6 shrink-0 items-center justify-center rounded-md border-2 transition disabled:cursor-not-allowed disabled:opacity-50 ${
            choice.ticked ? 'border-primary bg-primary' : 'border-white/20 group-hover:border-white/40'
          }`}
        >
          {choice.ticked && <Icon name="check" size={18} className="font-bold text-black" />}
        </button>
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <div className="flex items-center gap-3">
            <Icon name={tool.icon} className="text-primary" />
            <span className="text-lg font-medium text-white">{tool.name}</span>
          </div>
          <p className="text-sm text-white/60">{tool.description}</p>
          {choice.ticked && (
            <div className="animate-fade-in mt-3 flex flex-col gap-2">
              <label htmlFor={keyFieldId} className="text-sm font-medium text-white/80">
                API Key<span className="sr-only"> for {tool.name}</span>
              </label>
              <input
                id={keyFieldId}
                type="password"
                autoComplete="off"
                placeholder={`Enter your ${tool.name} API key`}
                value={choice.apiKey}
                disabled={disabled}
                onChange={(e) => onChange({ apiKey: e.target.value })}
                className="w-full rounded-lg border border-white/10 bg-white/5 px-4 py-2.5 text-white placeholder:text-white/30 focus:border-primary/50 focus:outline-none disabled:opacity-50"
              />
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
