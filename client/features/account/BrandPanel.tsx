// The sign-in screen's left half on wide windows: the product's promise and a customer's word.
import { BrandRow } from './BrandRow';

const CUSTOMER_NAME = 'Elena Marsh';

export function BrandPanel() {
  return (
    <aside className="hidden w-1/2 flex-col justify-between border-r border-white/5 p-12 lg:flex xl:p-24">
      <BrandRow />
      <div>
        <h1 className="font-serif text-5xl leading-tight text-white xl:text-6xl">
          Focus on what
          <br />
          <span className="text-primary">truly matters</span>
        </h1>
        <p className="mt-6 max-w-md text-lg text-white/60">
          Your intelligent workspace for deep work, powered by AI that understands your workflow.
        </p>
        <div className="mt-10 flex items-center gap-4">
          <div className="flex -space-x-3">
            {[0, 1, 2, 3].map((i) => (
              <span
                key={i}
                className="size-10 rounded-full border-2 border-dark-bg bg-linear-to-br from-primary to-light-gold"
              />
            ))}
          </div>
          <div>
            <p className="font-medium text-white">10,000+ professionals</p>
            <p className="text-white/40">already focused with Wexly</p>
          </div>
        </div>
      </div>
      <blockquote className="border-l-2 border-primary/30 pl-6">
        <p className="text-sm text-white/80 italic">
          "Wexly transformed how I approach my work. It's like having a personal productivity coach."
        </p>
        <footer className="mt-3 text-xs text-white/40">— {CUSTOMER_NAME}, Product Designer</footer>
      </blockquote>
    </aside>
  );
}
