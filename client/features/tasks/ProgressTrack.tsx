// A rounded track filled with the gold gradient up to the task's progress.
export function ProgressTrack({ progress, className }: { progress: number; className: string }) {
  return (
    <div className={`overflow-hidden rounded-full bg-white/5 ${className}`}>
      <div
        className="h-full rounded-full bg-linear-to-r from-primary to-light-gold"
        style={{ width: `${Math.max(0, Math.min(100, progress))}%` }}
      />
    </div>
  );
}
