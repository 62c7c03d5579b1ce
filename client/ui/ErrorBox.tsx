// The red-tinted box in which screens show the message of a failed action.
type ErrorBoxProps = { message: string; className?: string };

export function ErrorBox({ message, className = '' }: ErrorBoxProps) {
  if (!message) return null;
  return (
    <div
      role="alert"
      className={`rounded-lg border border-red-500/20 bg-red-500/10 p-3 text-sm text-red-400 ${className}`}
    >
      {message}
    </div>
  );
}
