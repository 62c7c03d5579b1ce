// The sign-in and registration screen, the first screen of every run.
import { useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router';
import { getClientConfig } from '../../core/config';
import { useAuth } from '../../core/session/AuthProvider';
import { ErrorBox } from '../../ui/ErrorBox';
import { AuthField } from './AuthField';
import { BrandPanel } from './BrandPanel';
import { BrandRow } from './BrandRow';
import { goldGradientButton, outlineButton } from '../../ui/buttonStyles';

function messageOf(error: unknown): string {
  return error instanceof Error && error.message ? error.message : 'An error occurred';
}

export function LoginScreen() {
  const { login, register, isLoading } = useAuth();
  const navigate = useNavigate();
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [fullName, setFullName] = useState('');
  const [registering, setRegistering] = useState(false);
  const [error, setError] = useState('');

  async function submit(event: FormEvent) {
    event.preventDefault();
    setError('');
    try {
      if (registering) {
        await register({ email, password, full_name: fullName });
        navigate('/onboarding');
      } else {
        await login({ email, password });
        navigate('/home');
      }
    } catch (failure) {
      setError(messageOf(failure));
    }
  }

  function fillDemo() {
    const { demoEmail, demoPassword } = getClientConfig();
    setEmail(demoEmail);
    setPassword(demoPassword);
  }

  function switchMode() {
    setRegistering((r) => !r);
    setError('');
  }

  const submitLabel = isLoading ? 'Loading...' : registering ? 'Create Account' : 'Sign In';

  return (
    <div className="flex min-h-screen overflow-hidden bg-dark-bg">
      <BrandPanel />
      <div className="flex flex-1 justify-center p-6 pt-20 short:pt-8 sm:items-center sm:p-8 sm:short:py-4 lg:p-12">
        <div className="flex w-full max-w-md flex-col gap-6 short:gap-4 sm:gap-8 sm:short:gap-4">
          <BrandRow className="justify-center lg:hidden" />
          <header className="text-center lg:text-left">
            <h2 className="font-serif text-2xl text-white sm:text-3xl">
              {registering ? 'Create your account' : 'Welcome back'}
            </h2>
            <p className="mt-2 text-sm text-white/60 sm:text-base">
              {registering ? 'Start your journey to better focus' : 'Sign in to continue your work'}
            </p>
          </header>

          <form onSubmit={submit} className="flex flex-col gap-4 sm:gap-5 sm:short:gap-4">
            <ErrorBox message={error} />
            <AuthField
              label="Email"
              type="email"
              autoComplete="email"
              placeholder="you@example.com"
              value={email}
              onChange={(e) => setEmail(e.target.value)}
              disabled={isLoading}
            />
            {registering && (
              <AuthField
                label="Full Name"
                type="text"
                autoComplete="name"
                placeholder="John Doe"
                value={fullName}
                onChange={(e) => setFullName(e.target.value)}
                disabled={isLoading}
              />
            )}
            <AuthField
              label="Password"
              type="password"
              autoComplete={registering ? 'new-password' : 'current-password'}
              placeholder="••••••••"
              value={password}
              onChange={(e) => setPassword(e.target.value)}
              disabled={isLoading}
            />
            <button type="submit" disabled={isLoading} className={`${goldGradientButton} w-full py-3 font-bold`}>
              {submitLabel}
            </button>
          </form>

          {!registering && (
            <button
              type="button"
              onClick={fillDemo}
              disabled={isLoading}
              className={`${outlineButton} w-full py-3 hover:text-white/80`}
            >
              Fill Demo Credentials
            </button>
          )}

          <p className="text-center text-sm text-white/60">
            {registering ? 'Already have an account?' : "Don't have an account?"}{' '}
            <button
              type="button"
              onClick={switchMode}
              disabled={isLoading}
              className="font-medium text-primary transition hover:text-light-gold disabled:cursor-not-allowed disabled:opacity-50"
            >
              {registering ? 'Sign In' : 'Sign Up'}
            </button>
          </p>

          <p className="text-center text-xs text-white/40">
            By continuing, you agree to our{' '}
            <a href="#" className="text-white/60 hover:text-white">
              Terms of Service
            </a>{' '}
            and{' '}
            <a href="#" className="text-white/60 hover:text-white">
              Privacy Policy
            </a>
          </p>
        </div>
      </div>
    </div>
  );
}
