// The settings screen's shape in grey while its data loads.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';

function FormCardPlaceholder() {
  return (
    <div className="rounded-xl border border-white/10 bg-card-bg p-6">
      <Bar className="mb-4 h-5 w-40" />
      {[0, 1, 2].map((i) => (
        <Bar key={i} className="mb-3 h-10 w-full" />
      ))}
    </div>
  );
}

function ToggleCardPlaceholder() {
  return (
    <div className="rounded-xl border border-white/10 bg-card-bg p-6">
      <Bar className="mb-2 h-4 w-48" />
      <Bar className="mb-4 h-3 w-64" />
      <Bar className="mb-4 h-6 w-12 rounded-full" />
      <Bar className="h-10 w-full" />
    </div>
  );
}

export function SettingsPlaceholder() {
  return (
    <PlaceholderFrame className="flex h-full flex-col bg-dark-bg">
      <div className="flex items-center justify-between border-b border-white/5 px-4 py-5 sm:px-8">
        <div>
          <Bar className="mb-2 h-5 w-32" />
          <Bar className="h-4 w-56" />
        </div>
        <Bar className="h-10 w-36 rounded-lg" />
      </div>
      <div className="flex flex-1 flex-col overflow-hidden sm:flex-row">
        <div className="flex shrink-0 gap-2 border-b border-white/5 px-4 py-3 sm:w-64 sm:flex-col sm:border-r sm:border-b-0 sm:p-6">
          {[0, 1, 2, 3].map((i) => (
            <Bar key={i} className="h-9 w-20 shrink-0 rounded-lg sm:h-12 sm:w-full" />
          ))}
        </div>
        <div className="flex-1 p-4 sm:p-8">
          <div className="flex max-w-2xl flex-col gap-6">
            <Bar className="h-7 w-48" />
            <FormCardPlaceholder />
            <FormCardPlaceholder />
            <ToggleCardPlaceholder />
            <ToggleCardPlaceholder />
          </div>
        </div>
      </div>
    </PlaceholderFrame>
  );
}
