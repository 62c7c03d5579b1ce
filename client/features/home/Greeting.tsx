// The large greeting that opens the dashboard; it is the screen's heading.
export function Greeting({ greeting, name }: { greeting: string; name: string }) {
  return (
    <h1 className="animate-slide-in-left font-serif text-4xl leading-tight text-white sm:text-5xl md:text-6xl">
      {`${greeting}, `}
      <br />
      <span className="text-white/90">{name}.</span>
    </h1>
  );
}
