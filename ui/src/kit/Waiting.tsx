import { Spinner } from "./Spinner";

/** A page's first load: a large spinner above its status. */
export function Waiting({ status }: { status: string }) {
  return (
    <div className="screen__waiting">
      <Spinner size="large" label={null} />
      <p role="status">{status}</p>
    </div>
  );
}
