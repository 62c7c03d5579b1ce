// The first onboarding step: the name by which the workspace addresses a newly registered user.
import { useRef, useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../core/session/AuthProvider';
import { Icon } from '../../ui/Icon';
import { accountService } from './accountService';

const STEP = 1;
const STEPS = 2;
const twoDigits = (n: number) => String(n).padStart(2, '0');

export function OnboardingScreen() {
  const { user, fetchUser, completeOnboarding } = useAuth();
  const navigate = useNavigate();
  const [name, setName] = useState(() => user?.full_name ?? '');
  const [saving, setSaving] = useState(false);
  // One save per screen, whatever the timing of renders between two quick presses of Enter.
  const busy = useRef(false);

  const blank = name.trim() === '';

  async function advance(event?: FormEvent) {
    event?.preventDefault();
    if (blank || busy.current) return;
    busy.current = true;
    if (name !== (user?.full_name ?? '')) {
      setSaving(true);
      try {
        await accountService.updateName(name);
        await fetchUser();
      } catch (error) {
        console.error('Failed to update name:', error);
      }
      setSaving(false);
    }
    navigate('/connection');
  }

  function skip() {
    completeOnboarding();
    navigate('/home');
  }

  return (
    <div className="relative flex min-h-screen items-center justify-center overflow-hidden bg-dark-bg p-4 text-white selection:bg-primary selection:text-black sm:p-8">
      <div className="pointer-events-none fixed top-1/2 left-1/2 size-[600px] -translate-x-1/2 -translate-y-1/2 rounded-full bg-primary/5 opacity-40 blur-[120px]" />
      <div className="pointer-events-none fixed -top-20 -right-20 size-[400px] rounded-full bg-haze/10 blur-[100px]" />

      {/* One grid so that the buttons exist once: under the name field when narrow, at the foot of the left column when wide. */}
      <form
        onSubmit={advance}
        className="relative grid min-h-[min(600px,calc(100vh-2rem))] w-full sm:min-h-[min(600px,calc(100vh-4rem))] max-w-[960px] grid-cols-1 overflow-hidden rounded-2xl border border-white/8 bg-card-bg shadow-2xl md:grid-cols-12 md:grid-rows-[1fr_auto]"
      >
        <Icon
          name="person"
          size={60}
          className="pointer-events-none absolute top-6 right-6 z-10 font-thin text-white opacity-20"
        />

        <section className="flex flex-col gap-8 bg-black/20 p-8 md:col-span-5 md:row-start-1 md:border-r md:border-white/8 md:p-12 md:pb-0">
          <div className="flex items-center gap-3 text-xs">
            <span className="font-bold tracking-[0.2em] text-primary uppercase">Step {twoDigits(STEP)}</span>
            <span className="h-px w-8 bg-primary/30" />
            <span className="text-white/40">{twoDigits(STEPS)}</span>
          </div>
          <h1 className="font-serif text-3xl leading-[1.1] font-light sm:text-4xl lg:text-5xl">
            Welcome to <br />
            <span className="font-medium text-white/90 italic">Wexly</span>
          </h1>
          <p className="max-w-sm text-base font-light text-white/60">Let's get to know you. What should we call you?</p>
        </section>

        <section className="flex items-center justify-center bg-white/[0.02] p-8 pb-6 md:col-span-7 md:col-start-6 md:row-span-2 md:row-start-1 md:p-12">
          <div className="flex w-full max-w-md flex-col gap-6">
            <div className="flex flex-col gap-3">
              <label htmlFor="onboarding-name" className="text-sm font-medium text-white/70">
                Your Name
              </label>
              <input
                id="onboarding-name"
                type="text"
                autoFocus
                placeholder="Enter your name"
                value={name}
                onChange={(e) => setName(e.target.value)}
                className="h-14 w-full rounded-lg border border-white/10 bg-black/40 px-4 text-lg text-white placeholder:text-white/30 focus:border-primary/50 focus:bg-black/60 focus:outline-none"
              />
            </div>
            <div className="flex gap-3 border border-primary/20 bg-primary/5 p-4">
              <Icon name="info" className="text-primary" />
              <p className="text-sm text-white/70">
                This helps us personalize your experience. You can change it anytime in settings.
              </p>
            </div>
          </div>
        </section>

        <div className="bg-white/[0.02] px-8 pb-8 md:col-span-5 md:col-start-1 md:row-start-2 md:border-r md:border-white/8 md:bg-black/20 md:p-12">
          <div className="mx-auto max-w-md border-t border-white/8 pt-6 md:max-w-none md:border-t-0 md:pt-0">
            <OnboardingButtons saving={saving} disabled={blank || saving} onSkip={skip} />
          </div>
        </div>
      </form>
    </div>
  );
}

type ButtonsProps = { saving: boolean; disabled: boolean; onSkip: () => void };

function OnboardingButtons({ saving, disabled, onSkip }: ButtonsProps) {
  return (
    <div className="flex flex-col items-center gap-4">
      <button
        type="submit"
        disabled={disabled}
        className="group flex h-12 w-full items-center justify-center gap-2 rounded-lg bg-primary text-base font-bold text-dark-bg shadow-primary-glow transition hover:bg-primary-dark active:scale-95 disabled:cursor-not-allowed disabled:opacity-50"
      >
        {saving ? 'Saving...' : 'Continue'}
        {!saving && (
          <Icon
            name="arrow_forward"
            className="hidden text-xl! transition-transform group-hover:translate-x-1 md:inline-block"
          />
        )}
      </button>
      <button
        type="button"
        onClick={onSkip}
        className="text-sm font-medium text-white/40 transition hover:text-white/80"
      >
        Skip for now
      </button>
    </div>
  );
}
