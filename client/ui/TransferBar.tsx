// The bar under a file on its way to or from the service: filled to the share done, or a shimmer
// while the whole is unknown (a streamed answer, or the service still working on what it got).
export function TransferBar({ label, fraction, caption }: { label: string; fraction?: number; caption?: string }) {
  const percent = fraction === undefined ? undefined : Math.round(Math.max(0, Math.min(1, fraction)) * 100);
  const bar = (
    <div
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
      className="relative h-1.5 overflow-hidden rounded-full bg-white/5"
    >
      {percent === undefined ? (
        <div className="absolute inset-0 animate-shimmer bg-linear-to-r from-transparent via-primary/60 to-transparent" />
      ) : (
        <div
          className="h-full rounded-full bg-linear-to-r from-primary to-light-gold transition-[width] duration-300"
          style={{ width: `${percent}%` }}
        />
      )}
    </div>
  );
  if (caption === undefined) return bar;
  return (
    <div className="flex flex-col gap-2" aria-live="polite">
      <p className="text-sm text-white/70">{caption}</p>
      {bar}
    </div>
  );
}
