// One view's guard against a fault while it renders: without it React unmounts the whole window
// and leaves a blank page. The fault is logged, the view's place shows it with a retry that mounts
// the view again, and the rail and the other views stay usable.
import { Component, Fragment, type ErrorInfo, type ReactNode } from "react";
import { ErrorBanner } from "../kit/Banner";
import { cx } from "../kit/classes";
import { logError } from "../messages/logger";
import { failureText } from "../presentation/errors";

interface ViewBoundaryProps {
  /** Names the view in the log: "<area>: render failed". */
  area: string;
  /** Another value (another agent, another view) clears a failure and shows the view again. */
  resetKey?: string;
  /** Extra class of the failure's screen. */
  className?: string;
  children: ReactNode;
}

interface ViewBoundaryState {
  failure: { error: unknown } | null;
  resetKey: string | undefined;
  /** Grows with each retry, so the view mounts anew. */
  mount: number;
}

export class ViewBoundary extends Component<ViewBoundaryProps, ViewBoundaryState> {
  state: ViewBoundaryState = { failure: null, resetKey: this.props.resetKey, mount: 0 };

  static getDerivedStateFromError(error: unknown): Partial<ViewBoundaryState> {
    return { failure: { error } };
  }

  static getDerivedStateFromProps(
    props: ViewBoundaryProps,
    state: ViewBoundaryState,
  ): Partial<ViewBoundaryState> | null {
    if (props.resetKey === state.resetKey) return null;
    return { resetKey: props.resetKey, failure: null };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    logError(`${this.props.area}: render failed`, error, info.componentStack ?? "");
  }

  private readonly retry = () =>
    this.setState((state) => ({ failure: null, mount: state.mount + 1 }));

  render(): ReactNode {
    const { failure, mount } = this.state;
    if (failure !== null) {
      return (
        <div className={cx("screen", this.props.className)}>
          <ErrorBanner failure={failureText(failure.error)} onRetry={this.retry} />
        </div>
      );
    }
    return <Fragment key={mount}>{this.props.children}</Fragment>;
  }
}
