// The bar under a file on its way to or from the service: filled to the share done, or a shimmer
// while the whole is unknown (a streamed answer, or the service still working on what it got).
export function TransferBar({ label, fraction }: { label: string; fraction?: number }) {
  const percent = fraction === undefined ? undefined : Math.round(Math.max(0, Math.min(1, fraction)) * 100);
  return (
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
}
