// The logo beside the product's name, at the top of the sign-in screen.
export function BrandRow({ className = '' }: { className?: string }) {
  return (
    <div className={`flex items-center gap-3 ${className}`}>
      <img src="/logo_wexly.png" alt="Wexly" className="size-10 object-contain" />
      <span className="text-xl font-bold tracking-tight text-white">Wexly</span>
    </div>
  );
}
