// A labelled field of the sign-in form.
import { useId, type InputHTMLAttributes } from 'react';

type AuthFieldProps = { label: string } & InputHTMLAttributes<HTMLInputElement>;

export function AuthField({ label, ...input }: AuthFieldProps) {
  const id = useId();
  return (
    <div className="flex flex-col gap-2">
      <label htmlFor={id} className="text-sm font-medium text-white/80">
        {label}
      </label>
      <input
        id={id}
        required
        {...input}
        className="w-full rounded-lg border border-white/10 bg-white/5 px-4 py-3 text-white placeholder:text-white/30 focus:border-primary/50 focus:outline-none disabled:opacity-50"
      />
    </div>
  );
}
